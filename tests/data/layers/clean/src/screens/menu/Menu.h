/*
 * Defines an empty CMenu and includes nothing itself; match/Match.cpp includes it.
 */
#pragma once
struct CMenu {};
