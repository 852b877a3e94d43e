<?xml version="1.0" encoding="UTF-8"?>
<!-- The agents frame's definition into its binder document: the frame binds no controls, the
     document only carries the agents layer, which the frame opens when nobody has yet. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="xml" encoding="UTF-8"/>
  <xsl:template match="/">
    <adapters>
      <xsl:copy-of select="//brokers"/>
    </adapters>
  </xsl:template>
</xsl:stylesheet>
