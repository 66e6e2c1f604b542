#pragma once

class QLocale;
class TDesignSession;

// Copy design, from either window: the design as it stands put on the
// clipboard as plain text, for notes or a forum post. Nothing before the
// first work-out.
void CopyDesign(TDesignSession &session, const QLocale &locale);
