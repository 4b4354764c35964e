#pragma once
// A screen of the fixture.
struct CMenu {};
