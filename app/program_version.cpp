/*
 * Builds the `--version` line by joining the build's name, version and commit macros at compile
 * time.
 */
#include "app/program_version.h"

#include "build_version.h"

std::string program_version_line() {
    return SOUNDBOARD_PRODUCT_NAME_TEXT " " SOUNDBOARD_VERSION_TEXT " (" SOUNDBOARD_COMMIT_TEXT ")";
}
