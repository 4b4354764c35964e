#pragma once
// The application of the fixture names only what lies at or below it.
class CBase;
