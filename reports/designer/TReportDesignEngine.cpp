/*
 * Keeps one shared engine record, built at the first Current() call.
 */
#include "reports/designer/TReportDesignEngine.h"

TReportDesignEngine& TReportDesignEngine::Current() {
    static TReportDesignEngine engine;
    return engine;
}
