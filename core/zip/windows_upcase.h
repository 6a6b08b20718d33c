#pragma once
// The upper case by which Windows compares file names: two names are one file when their code
// points map to the same ones (one to one, no locale, nothing beyond the Basic Multilingual Plane).

char32_t windows_upcase(char32_t c);
