// The observer of a simulated object or of a world: told of every change with
// its context, the object that changed, the aspect (nullptr: it moved or
// changed otherwise) and an optional argument.
#pragma once

#include "platform/classlib/object.h"

using DSObserver = void (*)(void* context, classlib::Object& changedObject, const char* aspect,
                            classlib::Object* argument);
