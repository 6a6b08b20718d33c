/*
 * Maps a WriteFailure to the reason text shown to the user.
 */
#include "editing/write_failure_text.h"

std::string write_failure_text(WriteFailure failure) {
    switch (failure) {
    case WriteFailure::disk_full: return "磁盘已满";
    case WriteFailure::not_writable: return "文件夹不可写";
    case WriteFailure::other: break;
    }
    return "无法写入文件";
}
