<?xml version="1.0" encoding="UTF-8"?>
<!-- The agents frame's binder document back into its parameters. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="xml" encoding="UTF-8"/>
  <xsl:template match="/">
    <params>
      <xsl:copy-of select="//brokers"/>
    </params>
  </xsl:template>
</xsl:stylesheet>
