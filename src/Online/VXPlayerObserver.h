#pragma once
// The callback interface of the online client: web requests, network errors and chat events come
// back to the object registered with a component. Interim: the interface the application object
// registers with, until the online client issue gives it its operations.

class CVXPlayerObserver {
public:
    virtual ~CVXPlayerObserver() {}
};
