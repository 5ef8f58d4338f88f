#pragma once

// The object or component a test looks up and cannot go on without. A missing one fails the
// test at the caller's line, saying what was missing, and ends that test (the others still run)
// instead of dereferencing null.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/ObjectRef.h"

namespace testsupport {

// Thrown past the rest of a test whose object is missing; gtest reports it with the test.
struct MissingObject : std::runtime_error {
    using std::runtime_error::runtime_error;
};

template <class T>
T& Must(T* pointer, const char* what, const char* file = __builtin_FILE(), int line = __builtin_LINE()) {
    if (!pointer) {
        ADD_FAILURE_AT(file, line) << what << " is missing";
        throw MissingObject(std::string(what) + " is missing");
    }
    return *pointer;
}

// A scene object held by a weak reference, alive.
inline engine::GameObject& Must(const engine::ObjectRef& object, const char* what,
                                const char* file = __builtin_FILE(), int line = __builtin_LINE()) {
    return Must(object.Get(), what, file, line);
}
template <class T>
T& Must(const engine::Ref<T>& component, const char* what, const char* file = __builtin_FILE(),
        int line = __builtin_LINE()) {
    return Must(component.Get(), what, file, line);
}

// A component of an object (held directly or by a weak reference that must be alive).
template <class T>
T& MustHave(const engine::GameObject& object, const char* what, const char* file = __builtin_FILE(),
            int line = __builtin_LINE()) {
    return Must(object.GetComponent<T>(), what, file, line);
}
template <class T>
T& MustHave(const engine::GameObject* object, const char* what, const char* file = __builtin_FILE(),
            int line = __builtin_LINE()) {
    return MustHave<T>(Must(object, what, file, line), what, file, line);
}
template <class T>
T& MustHave(const engine::ObjectRef& object, const char* what, const char* file = __builtin_FILE(),
            int line = __builtin_LINE()) {
    return MustHave<T>(Must(object, what, file, line), what, file, line);
}

}  // namespace testsupport
