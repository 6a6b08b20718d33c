#include "board/notice.h"

namespace {

std::string last_notice;

}  // namespace

void show_notice(const std::string& text) { last_notice = text; }

const std::string& last_notice_text() { return last_notice; }
