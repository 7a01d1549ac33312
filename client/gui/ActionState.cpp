#include "gui/ActionState.h"

namespace {
int ActionState = ACTIONSTATE_NONE;
}

int GetActionState() { return ActionState; }

void SetActionState(int State) { ActionState = State; }
