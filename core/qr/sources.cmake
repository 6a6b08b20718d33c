# QR code symbols for the remote control's address: portable, in every tree.
target_sources(core_portable PRIVATE
  qr/qr_code.cpp
  qr/qr_segment.cpp
  qr/qr_blocks.cpp
  qr/reed_solomon.cpp
  qr/qr_matrix.cpp
  qr/qr_format.cpp
  qr/qr_penalty.cpp
)
