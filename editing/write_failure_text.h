#pragma once
// What the user is told of why a file could not be written.
#include <string>

#include "core/zip/write_failure.h"

// "磁盘已满", "文件夹不可写", or for another reason "无法写入文件".
std::string write_failure_text(WriteFailure failure);
