#pragma once

// The COM apartment calls the request processor makes, for building it off Windows.

using HRESULT = long;

#define SUCCEEDED(hr) (static_cast<HRESULT>(hr) >= 0)

enum { COINIT_APARTMENTTHREADED = 0x2 };

inline int comApartmentDepth = 0;

inline HRESULT CoInitializeEx(void*, unsigned long)
{
    ++comApartmentDepth;
    return 0;
}

inline void CoUninitialize()
{
    --comApartmentDepth;
}
