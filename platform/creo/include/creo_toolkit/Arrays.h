#pragma once

#include "creo_toolkit/Types.h"

// Arrays allocated by the toolkit: each carries its element size and count; every one is counted
// by the session until freed.
CREO_TOOLKIT_API ProError ProArrayAlloc(int count, int elementSize, int growBy, ProArray* array);
CREO_TOOLKIT_API ProError ProArrayFree(ProArray* array);
CREO_TOOLKIT_API ProError ProArraySizeGet(ProArray array, int* size);
CREO_TOOLKIT_API ProError ProArrayObjectAdd(ProArray* array, int at, int count, const void* objects);
