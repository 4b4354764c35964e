/*
 * Defines an empty CMPM3State, which service/Lobby.cpp reaches through its include.
 */
#pragma once
struct CMPM3State {};
