#pragma once

// The object a fixture looks up and cannot go on without: a null pointer stops the test program
// with a line saying what was missing, instead of a dereference of null.

#include <cstdio>
#include <cstdlib>

namespace testsupport {

template <class T>
T& Must(T* pointer, const char* what) {
    if (!pointer) {
        std::fprintf(stderr, "test fixture: %s is missing\n", what);
        std::abort();
    }
    return *pointer;
}

}  // namespace testsupport
