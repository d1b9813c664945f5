#pragma once

#include <memory>
#include <optional>

namespace formula {

// An optional value most holders never have, kept apart from them: a pointer's width in
// each holder rather than the value's. A formula's calls and values each may carry a notice
// of the reading; a tree of thousands of them carries a few.
template <typename T> class Rare
{
public:
    Rare() = default;
    Rare(const Rare& other) : m_value(other.m_value ? std::make_unique<T>(*other.m_value) : nullptr)
    {}
    Rare(Rare&&) noexcept = default;
    Rare& operator=(const Rare& other)
    {
        m_value = other.m_value ? std::make_unique<T>(*other.m_value) : nullptr;
        return *this;
    }
    Rare& operator=(Rare&&) noexcept = default;
    Rare& operator=(T value)
    {
        m_value = std::make_unique<T>(std::move(value));
        return *this;
    }
    Rare& operator=(std::optional<T> value)
    {
        m_value = value ? std::make_unique<T>(std::move(*value)) : nullptr;
        return *this;
    }

    explicit operator bool() const { return bool(m_value); }
    const T& operator*() const { return *m_value; }
    T& operator*() { return *m_value; }
    const T* operator->() const { return m_value.get(); }
    T* operator->() { return m_value.get(); }
    void reset() { m_value.reset(); }
    std::optional<T> optional() const
    {
        return m_value ? std::optional<T>(*m_value) : std::nullopt;
    }

private:
    std::unique_ptr<T> m_value;
};

} // namespace formula
