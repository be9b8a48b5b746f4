#pragma once

#include <glib-object.h>

#include <utility>

namespace murkel {

// Owns one reference to a GObject. adopt() takes a reference the caller already owns (transfer
// full), sinking a floating one first; ref() adds a reference of its own (transfer none).
template<typename T>
class GObjectPtr {
public:
    GObjectPtr() = default;

    static GObjectPtr adopt(T* object)
    {
        if (object && g_object_is_floating(object))
            g_object_ref_sink(object);
        return GObjectPtr(object);
    }

    static GObjectPtr ref(T* object)
    {
        if (object)
            g_object_ref(object);
        return GObjectPtr(object);
    }

    GObjectPtr(GObjectPtr const&) = delete;
    GObjectPtr& operator=(GObjectPtr const&) = delete;

    GObjectPtr(GObjectPtr&& other) noexcept
        : m_object(std::exchange(other.m_object, nullptr))
    {
    }

    GObjectPtr& operator=(GObjectPtr&& other) noexcept
    {
        if (this != &other) {
            reset();
            m_object = std::exchange(other.m_object, nullptr);
        }
        return *this;
    }

    ~GObjectPtr() { reset(); }

    void reset()
    {
        if (auto* object = std::exchange(m_object, nullptr))
            g_object_unref(object);
    }

    T* get() const { return m_object; }
    explicit operator bool() const { return m_object != nullptr; }

private:
    explicit GObjectPtr(T* object)
        : m_object(object)
    {
    }

    T* m_object = nullptr;
};

}
