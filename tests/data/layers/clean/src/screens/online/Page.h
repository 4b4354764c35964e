#pragma once
// An online screen of the fixture, in the lowest room of the screens.
struct CPage {};
