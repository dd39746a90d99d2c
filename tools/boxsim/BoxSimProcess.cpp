// SPDX-License-Identifier: Apache-2.0
#include "BoxSimProcess.h"

#include <QDeadlineTimer>
#include <QRegularExpression>

BoxSimProcess::BoxSimProcess(const QStringList &arguments)
{
    // Merging the channels lets waitFor and keys find text whether the simulator printed it to
    // stdout or stderr.
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    m_process.start(QStringLiteral("ip"),
                    QStringList { QStringLiteral("netns"), QStringLiteral("exec"),
                                  qEnvironmentVariable("FALQUIN_BOX_NETNS"), qEnvironmentVariable("FALQUIN_BOXSIM") }
                        + arguments);
}

BoxSimProcess::~BoxSimProcess()
{
    // Asks it to stop first and kills it only if it is still running after two seconds; the second
    // wait reaps it after a kill.
    m_process.terminate();
    if (!m_process.waitForFinished(2000))
        m_process.kill();
    m_process.waitForFinished(2000);
}

bool BoxSimProcess::waitFor(const QByteArray &text, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        // Output builds up in m_output across calls, so text printed before this call still
        // counts.
        m_output += m_process.readAll();
        if (m_output.contains(text))
            return true;
        // A finished process can print nothing more, so this returns early instead of waiting out
        // the deadline.
        if (deadline.hasExpired() || m_process.state() == QProcess::NotRunning)
            return false;
        // qMax keeps the wait at 1 ms or more, so a remaining time of 0, or -1 for a timeout of
        // -1, never waits forever.
        m_process.waitForReadyRead(qMax(1, int(deadline.remainingTime())));
    }
}

QByteArray BoxSimProcess::output(int settleMs)
{
    const QDeadlineTimer deadline(settleMs);
    // With settleMs 0 the loop is skipped and only what is already buffered is read.
    while (!deadline.hasExpired() && m_process.state() != QProcess::NotRunning)
        m_process.waitForReadyRead(qMax(1, int(deadline.remainingTime())));
    m_output += m_process.readAll();
    return m_output;
}

QStringList BoxSimProcess::keys(int settleMs)
{
    // The capture is greedy up to the last quote on the line, so key="a"b" gives a"b.
    static const QRegularExpression line(QStringLiteral(R"re(seq=\d+ key="(.*)"$)re"),
                                         QRegularExpression::MultilineOption);
    QStringList found;
    for (auto it = line.globalMatch(QString::fromUtf8(output(settleMs))); it.hasNext();)
        found.append(it.next().captured(1));
    return found;
}
