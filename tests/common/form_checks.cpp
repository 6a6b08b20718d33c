/*
 * Installs a reporter that turns each unknown control name into a gtest failure naming the form
 * and the control. The failure does not end the test.
 */
#include "tests/common/form_checks.h"

#include <gtest/gtest.h>

#include <string>

#include "core/forms/form.h"

void fail_on_unknown_control_names() {
    report_unknown_control_names([](std::string_view form_title, std::string_view name) {
        ADD_FAILURE() << "form \"" << std::string(form_title) << "\" has no control named \"" << std::string(name)
                      << "\"";
    });
}
