#pragma once

#include <QtGlobal>
#include <random>
#include <vector>

namespace halvane::workspace {

// Seeded draws that come out the same on every platform: the engine and the
// seed sequence are fully specified by the standard, the standard's
// distributions are not, so the draws are made here. Each part of the sample
// draws from a stream of its own, so that changing the number of invoices
// leaves the customers and items as they were.
class SampleRandom {
public:
    enum Stream : quint32 { Customers = 1, Items, Invoices, CreditMemos };

    SampleRandom(quint32 seed, Stream stream)
    {
        std::seed_seq sequence{seed, quint32(stream)};
        m_engine.seed(sequence);
    }

    // A whole number from 0 to n - 1; n must be positive.
    quint32 below(quint32 n) { return quint32(m_engine() % n); }
    int between(int low, int high) { return low + int(below(quint32(high - low + 1))); }
    bool percent(quint32 chance) { return below(100) < chance; }

    template <typename T> const T& pick(const std::vector<T>& values)
    {
        return values[below(quint32(values.size()))];
    }

    // A random order of 0 .. n - 1 (Fisher-Yates).
    std::vector<int> order(int n)
    {
        std::vector<int> result(n);
        for (int i = 0; i < n; ++i)
            result[i] = i;
        for (int i = n - 1; i > 0; --i)
            std::swap(result[i], result[below(quint32(i + 1))]);
        return result;
    }

private:
    std::mt19937 m_engine;
};

} // namespace halvane::workspace
