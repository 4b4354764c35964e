#pragma once
// The application of the fixture names a screen's class.
class CMenuFactory;
