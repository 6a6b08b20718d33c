#pragma once
// Makes a control name that a form does not have fail the running test at once.
void fail_on_unknown_control_names();
