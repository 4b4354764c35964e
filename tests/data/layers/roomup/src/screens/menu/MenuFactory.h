/*
 * Defines an empty CMenuFactory, included by online/Page.cpp from the neighbouring folder.
 */
#pragma once
struct CMenuFactory {};
