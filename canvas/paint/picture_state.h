#pragma once
// What the kept picture was painted in, as raw bytes to compare: the
// painter and its device, and what the painters read of the view, the
// document shown and the settings.

#include <QByteArray>
#include <QImage>

class QPaintDevice;
class QPainter;
class myGraphicsView;

QByteArray painter_state(QPainter *painter);
QByteArray document_state(const myGraphicsView *view);
// The image format of the painter's device, or Invalid when the cache cannot stand in for it.
QImage::Format cache_format(const QPaintDevice *device);
