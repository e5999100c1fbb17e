// Singleton: the first base class of a class with one live instance, which it publishes while
// that instance lives. It never creates or deletes the instance; the newest instance wins and
// destroying any instance clears it.
#pragma once

template <class T>
class Singleton {
public:
    // Null while no instance lives. Read it only after the owner has built the instance.
    static T* GetInstance() { return static_cast<T*>(m_this); }

protected:
    // The base is kept: it cannot be named as a T while T is still being built.
    Singleton() { m_this = this; }
    Singleton(const Singleton&) = delete;
    Singleton& operator=(const Singleton&) = delete;
    virtual ~Singleton() { m_this = nullptr; }

private:
    static inline Singleton* m_this = nullptr;
};
