#pragma once

// The user-interface side of the toolkit: application values, menus and commands, messages and
// prompts, dialogs.
#include "creo_toolkit/Application.h"
#include "creo_toolkit/Menus.h"
#include "creo_toolkit/UIDialogs.h"
#include "creo_toolkit/UserMessages.h"
