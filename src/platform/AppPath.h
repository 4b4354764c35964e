#pragma once
// Interim: the application path (executable folder with a trailing "/") until the entry unit owns it.
const char* GetApplicationPath();
void SetApplicationPathForTest(const char* path);
