#pragma once
// Resource numbers of the files the executable carries (RCDATA), shared by assets/carried_files.rc and
// every layer that reads one of them with carried_file().
#define IDR_BASS_DLL 201
#define IDR_MUSIC_ZIP 202

// The skin's background (JPEG, 625 x 685) and its caption-button glyphs (PNG, 26 x 18; close 38 x 18).
#define IDR_BACKGROUND_JPEG 210
#define IDR_GLYPH_HELP 211
#define IDR_GLYPH_MENU 212
#define IDR_GLYPH_MINIMISE 213
#define IDR_GLYPH_MAXIMISE 214
#define IDR_GLYPH_RESTORE 215
#define IDR_GLYPH_CLOSE 216

// Control pictures (PNG): check box 13 x 13, combo drop arrow 7 x 4, up-down arrows 7 x 4 and
// 4 x 7, the navigation drop arrow 7 x 5, and the message-box close glyph 38 x 18.
#define IDR_CHECK_UNCHECKED 220
#define IDR_CHECK_CHECKED 221
#define IDR_COMBO_ARROW 222
#define IDR_UPDOWN_UP 223
#define IDR_UPDOWN_DOWN 224
#define IDR_UPDOWN_LEFT 225
#define IDR_UPDOWN_RIGHT 226
#define IDR_NAV_DROP_ARROW 227
#define IDR_DIALOG_CLOSE 228

// Navigation icons (PNG, 512 x 512), one per page in page order: IDR_NAV_ICON_1 + page.
#define IDR_NAV_ICON_1 230
#define IDR_NAV_ICON_2 231
#define IDR_NAV_ICON_3 232
#define IDR_NAV_ICON_4 233
#define IDR_NAV_ICON_5 234
#define IDR_NAV_ICON_6 235

// Banners (looping GIF): A 320 x 180, B 500 x 200, C 450 x 100, D 500 x 260.
#define IDR_BANNER_A 240
#define IDR_BANNER_B 241
#define IDR_BANNER_C 242
#define IDR_BANNER_D 243

// The remote control's phone page (UTF-8 HTML with its styles and script inline), served at GET /.
#define IDR_PHONE_PAGE 244
