#pragma once
// ISerialable: what every competition record that lives in the competition save offers: writing
// itself to and reading itself from a stream at the stream's position. 1 on success, 0 on failure.
class CStream;

class ISerialable {
public:
    virtual ~ISerialable() {}
    virtual int Save(CStream& stream) = 0;
    virtual int Load(CStream& stream) = 0;
};
