// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <QByteArray>
#include <QProcess>
#include <QStringList>

// falquin-boxsim started in the box's network namespace of a veth pair (the namespace and the
// program from FALQUIN_BOX_NETNS and FALQUIN_BOXSIM), for tests and benchmarks that run in the
// other namespace; and what it prints, both channels in one.
class BoxSimProcess
{
public:
    explicit BoxSimProcess(const QStringList &arguments);
    ~BoxSimProcess();

    // Whether text was printed within timeoutMs.
    bool waitFor(const QByteArray &text, int timeoutMs = 5000);
    bool waitReady() { return waitFor("falquin-boxsim: discovery on"); }
    // Everything printed so far, after waiting settleMs for more.
    QByteArray output(int settleMs = 0);
    // The keys it was sent, in order, after waiting settleMs for more.
    QStringList keys(int settleMs = 300);

private:
    QProcess m_process;
    QByteArray m_output;
};
