<?xml version="1.0" encoding="UTF-8"?>
<!-- The agent dialog's edits back into the fields of the agent's record. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="xml" encoding="UTF-8"/>
  <xsl:template match="/">
    <params>
      <name><xsl:value-of select="//adapter[@control='eName']/@text"/></name>
      <phones><xsl:value-of select="//adapter[@control='ePhones']/@text"/></phones>
    </params>
  </xsl:template>
</xsl:stylesheet>
