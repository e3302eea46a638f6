#pragma once

#include <QTimer>
#include <QWidget>

// The animations of the progress dialog: a sheet flying from folder to folder (copy), from a
// folder into the bin (delete), or a magnifier going over a folder (find). It moves on only
// while the caller lets window messages through.
enum TOptionKind : quint8 { crCopy, crDelete, crFind };

class TAnimate : public QWidget {
    Q_OBJECT

public:
    explicit TAnimate(QWidget* parent = nullptr);

    TOptionKind Kind() const { return m_kind; }
    void SetKind(TOptionKind kind);
    // Frames of one run of the clip.
    int StopFrame = 20;
    bool Active() const { return m_timer.isActive(); }
    void Start();
    void Stop();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TOptionKind m_kind = crCopy;
    int m_frame = 0;
    QTimer m_timer;
};
