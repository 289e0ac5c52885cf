/*
 * Default behaviors: DeleteThis frees the object with delete, and the class name is empty.
 */
#include "animtbl.h"

Animatable::~Animatable() {}

void Animatable::DeleteThis() {
    delete this;
}

void Animatable::GetClassName(MSTR& s) {
    s = MSTR();
}
