// Swaps one entry of a service table (platformServices, coreServices, importServices,
// outputServices, windowServices) for the length of a scope and puts the entry it found back
// afterwards, so that a test leaves the tables as the program's start-up filled them.
#pragma once

template <class T>
class ScopedService {
public:
    template <class U>
    ScopedService(T& entry, U replacement) : entry_(entry), kept_(entry)
    {
        entry_ = replacement;
    }
    ~ScopedService() { entry_ = kept_; }
    ScopedService(const ScopedService&) = delete;
    ScopedService& operator=(const ScopedService&) = delete;

private:
    T& entry_;
    T kept_;
};
template <class T, class U>
ScopedService(T&, U) -> ScopedService<T>;
