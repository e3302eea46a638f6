#pragma once

#include <QList>
#include <QtGlobal>
#include <memory>
#include <vector>

// The arrays in which a window describes its data to the framework. A window fills one and
// hands it over by assignment; the receiver shares it, so a change that one holder makes to an
// element (the grid layout rewriting widths and visible flags) is seen by every holder.
// An array of length 0 is the same as no array.
template <typename T> class TDynArray {
public:
    TDynArray() = default;
    TDynArray(std::initializer_list<T> items)
        : m_items(std::make_shared<std::vector<T>>(items)) {}
    explicit TDynArray(const QList<T>& items)
        : m_items(std::make_shared<std::vector<T>>(items.cbegin(), items.cend())) {}

    int length() const { return m_items ? int(m_items->size()) : 0; }
    bool isEmpty() const { return length() == 0; }

    // New elements start empty (texts empty, numbers 0, flags false, references null); the
    // elements that fit are kept. Every holder sees the new length.
    void setLength(int length) {
        if (!m_items)
            m_items = std::make_shared<std::vector<T>>();
        m_items->resize(size_t(qMax(0, length)));
    }

    T& operator[](int i) {
        Q_ASSERT(i >= 0 && i < length());
        return (*m_items)[size_t(i)];
    }
    const T& operator[](int i) const {
        Q_ASSERT(i >= 0 && i < length());
        return (*m_items)[size_t(i)];
    }

    T* begin() { return m_items ? m_items->data() : nullptr; }
    T* end() { return m_items ? m_items->data() + m_items->size() : nullptr; }
    const T* begin() const { return m_items ? m_items->data() : nullptr; }
    const T* end() const { return m_items ? m_items->data() + m_items->size() : nullptr; }

private:
    std::shared_ptr<std::vector<T>> m_items;
};
