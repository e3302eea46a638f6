#pragma once

// The two kinds of template a screen registers, each with its own list of print fields: a list
// template ("M"), filled from one dataset, and a master-detail template ("MD"), filled from a
// master and a detail dataset.
enum class TTemplateKind { List, MasterDetail };
