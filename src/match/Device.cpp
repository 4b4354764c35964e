#include "match/Device.h"

CDevice::CDevice() {}

CDevice::~CDevice() {}
