#pragma once
// The largest files the document readers take whole. A document holds a
// script and its stored files; a workspace holds the collection data of its
// documents as base64, a third more than the data.

#include <QtGlobal>

// A collection document (.qvc, .qvx, an older .qvf) or a file imported as one.
inline constexpr qint64 kLargestDocumentBytes = qint64(256) << 20;
// A workspace (.qwx).
inline constexpr qint64 kLargestWorkspaceBytes = qint64(512) << 20;
// A file stored in a document as a resource.
inline constexpr qint64 kLargestStoredFileBytes = qint64(128) << 20;
