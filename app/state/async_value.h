#pragma once
// The state of an asynchronous value: loading, data or error. While a value is being fetched
// again, the previous data stays readable next to the loading flag, so a screen can choose
// between a spinner and the stale rows.
#include <QString>

#include <exception>
#include <optional>
#include <stdexcept>
#include <utility>

namespace orv {

// The text a screen shows for a failure: what() read as UTF-8 (an ApiException gives its
// message alone); empty for no failure.
QString errorMessage(const std::exception_ptr& error);

template <class T>
class AsyncValue {
public:
    // Loading, with nothing to show yet.
    AsyncValue() = default;

    static AsyncValue loading() { return AsyncValue(); }
    static AsyncValue data(T value)
    {
        AsyncValue v;
        v.loading_ = false;
        v.value_.emplace(std::move(value));
        return v;
    }
    static AsyncValue failure(std::exception_ptr error)
    {
        AsyncValue v;
        v.loading_ = false;
        v.error_ = std::move(error);
        return v;
    }

    // The same value running again: data is kept, an earlier error is not.
    AsyncValue reloading() const&
    {
        AsyncValue v(*this);
        v.loading_ = true;
        v.error_ = nullptr;
        return v;
    }
    AsyncValue reloading() &&
    {
        loading_ = true;
        error_ = nullptr;
        return std::move(*this);
    }

    bool isLoading() const { return loading_; }
    bool hasValue() const { return value_.has_value(); }
    bool hasError() const { return error_ != nullptr; }

    // The data, or the previous data while loading. Without any, rethrows the error or fails.
    const T& value() const
    {
        if (value_)
            return *value_;
        if (error_)
            std::rethrow_exception(error_);
        throw std::logic_error("AsyncValue has no value yet");
    }
    const T* valueOrNull() const { return value_ ? &*value_ : nullptr; }

    const std::exception_ptr& error() const { return error_; }
    QString errorMessage() const { return orv::errorMessage(error_); }

private:
    bool loading_ = true;
    std::optional<T> value_;
    std::exception_ptr error_;
};

} // namespace orv
