/*
 * Defines an empty CMultiPlayerManager3, the target of the include in view/Camera.cpp.
 */
#pragma once
struct CMultiPlayerManager3 {};
