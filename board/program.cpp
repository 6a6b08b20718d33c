#include "board/program.h"

Program& program() {
    static Program the_program;
    return the_program;
}
