#pragma once

#include <cstddef>

// One row of a built-in code table: the code and one or two texts (UTF-8).
struct TZtCodeRow
{
    const char *code;
    const char *text1;
    const char *text2;
};
