#pragma once

// The one place that includes the system's main header. It renames GetClassName, SendMessage,
// DrawState and others by macro, so every file must see it before any declaration of ours.

// winsock2.h refuses to follow windows.h.
// clang-format off
#include <winsock2.h>
#include <windows.h>
// clang-format on
