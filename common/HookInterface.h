#pragma once
// The base of the hooks a lower layer declares and the program installs:
// held and deleted through the interface, never copied.

class CHookInterface {
public:
    CHookInterface() = default;
    virtual ~CHookInterface() = default;
    CHookInterface(const CHookInterface&) = delete;
    CHookInterface& operator=(const CHookInterface&) = delete;
};
