#pragma once

class ReferenceTarget;

// An object is being deleted: every open dialog that edits it lets go of it
// (its procedures are told through SetThing(nullptr)), and every open
// rollout that shows it as its block shows none. The host's own teardown of
// every reference target calls it, however the object is deleted.
void DetachOpenRollouts(ReferenceTarget* deleted);
