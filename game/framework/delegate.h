// Delegates: an object bound to one of its member functions (virtual ones dispatch as usual),
// with no argument or one, made by MakeDelegate and owned by the event they are handed to.
#pragma once
#include <memory>

template <class R>
class iDelegate0 {
public:
    virtual ~iDelegate0() = default;
    virtual R invoke() = 0;
    virtual bool equals(const iDelegate0* other) const = 0;
};

template <class R, class A>
class iDelegate1 {
public:
    virtual ~iDelegate1() = default;
    virtual R invoke(A arg) = 0;
    virtual bool equals(const iDelegate1* other) const = 0;
};

template <class T, class R>
class MethodDelegate0 : public iDelegate0<R> {
public:
    using Method = R (T::*)();
    MethodDelegate0(T* object, Method method) : mObject(object), mMethod(method) {}

    R invoke() override { return (mObject->*mMethod)(); }
    // The same instantiation bound to the same object and member function.
    bool equals(const iDelegate0<R>* other) const override
    {
        auto same = dynamic_cast<const MethodDelegate0*>(other);
        return same && same->mObject == mObject && same->mMethod == mMethod;
    }

private:
    T* mObject; // not owned
    Method mMethod;
};

template <class T, class R, class A>
class MethodDelegate1 : public iDelegate1<R, A> {
public:
    using Method = R (T::*)(A);
    MethodDelegate1(T* object, Method method) : mObject(object), mMethod(method) {}

    R invoke(A arg) override { return (mObject->*mMethod)(arg); }
    bool equals(const iDelegate1<R, A>* other) const override
    {
        auto same = dynamic_cast<const MethodDelegate1*>(other);
        return same && same->mObject == mObject && same->mMethod == mMethod;
    }

private:
    T* mObject; // not owned
    Method mMethod;
};

template <class T, class R>
std::unique_ptr<iDelegate0<R>> MakeDelegate(T* object, R (T::*method)())
{
    return std::make_unique<MethodDelegate0<T, R>>(object, method);
}

template <class T, class R, class A>
std::unique_ptr<iDelegate1<R, A>> MakeDelegate(T* object, R (T::*method)(A))
{
    return std::make_unique<MethodDelegate1<T, R, A>>(object, method);
}
