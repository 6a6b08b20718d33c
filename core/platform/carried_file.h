#pragma once
// The files the program carries inside itself, as RCDATA resources of the executable.
#include <cstdint>
#include <span>

// The bytes of resource `id` in the running executable; empty when it is not there.
std::span<const uint8_t> carried_file(int id);
